# ShortenPath and the recent-files list tests
velmora_test(tst_shortenpath SOURCES tst_shortenpath.cpp)
velmora_test(tst_recentfiles SOURCES tst_recentfiles.cpp)

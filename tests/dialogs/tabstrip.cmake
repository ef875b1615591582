# cTabStrip tests
velmora_test(tst_ctabstrip SOURCES tst_ctabstrip.cpp)
velmora_test(tst_picturebox WIDGETS SOURCES tst_picturebox.cpp)

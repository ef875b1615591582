# ShortenPath and the recent-files list
target_sources(velmora_logic PRIVATE
    recentfiles.cpp recentfiles.h
    shortenpath.cpp shortenpath.h
)

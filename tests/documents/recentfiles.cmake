# ShortenPath and the recent-files list tests

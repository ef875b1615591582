# cTabStrip tests

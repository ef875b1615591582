# cTabStrip

# cTabStrip and the picture box it draws on
target_sources(velmora_logic PRIVATE
    ctabstrip.cpp ctabstrip.h
    picturesurface.cpp picturesurface.h
)
target_sources(velmora_ui PRIVATE
    picturebox.cpp picturebox.h
)

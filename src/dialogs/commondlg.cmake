# cCommonDlg and its backends
target_sources(velmora_logic PRIVATE
    commondialogbackend.h
    errdescription.cpp errdescription.h
)
target_sources(velmora_ui PRIVATE
    ccommondlg.cpp ccommondlg.h
    qtcommondialogbackend.cpp qtcommondialogbackend.h
)

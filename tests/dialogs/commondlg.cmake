# cCommonDlg tests
velmora_test(tst_ccommondlg WIDGETS SOURCES tst_ccommondlg.cpp)
velmora_test(tst_qtcommondialogbackend WIDGETS SOURCES tst_qtcommondialogbackend.cpp)

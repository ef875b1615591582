# cCommonDlg tests

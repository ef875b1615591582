# cCommonDlg and its backends

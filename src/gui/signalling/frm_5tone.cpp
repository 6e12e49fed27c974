// frm_5tone dialog.

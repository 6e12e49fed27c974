// frm_dtmf dialog.

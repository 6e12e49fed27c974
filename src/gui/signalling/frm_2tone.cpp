// frm_2tone dialog.

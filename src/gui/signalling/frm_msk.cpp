// frm_msk dialog.

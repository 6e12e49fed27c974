// frm_port dialog.

// frm_emb_msg dialog.

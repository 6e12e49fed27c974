// frm_memory_map dialog.

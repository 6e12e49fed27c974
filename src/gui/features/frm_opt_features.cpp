// The optional features dialog.

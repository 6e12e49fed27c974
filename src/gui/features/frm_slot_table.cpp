// The FM broadcast and AM table dialogs.

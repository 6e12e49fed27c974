// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QPrinter;
class QUrl;
class QWidget;

namespace radio::gui {

// File dialog filters in the user's language; the patterns are the same in both.
// "CSV Files (*.csv)" / "CSV 文件 (*.csv)", with "*.txt" too for a file to read.
QString csvFileFilter(int lang, bool withText = false);
// "JSON Files (*.json)" / "JSON 文件 (*.json)".
QString jsonFileFilter(int lang);

// What a file dialog says of its command besides its filter.
struct FileDialogText {
    QString title;         // empty: the dialog's own ("Open", "Save As")
    QString defaultSuffix; // given to a name typed without an extension ("csv"); empty: none
};

// File, printer and print preview dialogs, behind one seam so that tests name the file or
// the printer they want instead of clicking through a dialog.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // An existing file to open, or nothing when cancelled.
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& initialPath,
                                                const QString& filter,
                                                const FileDialogText& text = {}) = 0;
    // A file to save to (overwriting asked for, after the default suffix is added), or
    // nothing when cancelled.
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& initialPath,
                                                const QString& filter,
                                                const FileDialogText& text = {}) = 0;
    // A folder (an existing one, or one the dialog made), or nothing when cancelled.
    virtual std::optional<QString> folderName(QWidget* parent, const QString& initialPath,
                                              const FileDialogText& text = {}) = 0;
    // Lets the user set up the printer (pages, copies, printing to a file); false when
    // cancelled.
    virtual bool setUpPrinter(QWidget* parent, QPrinter& printer) = 0;
    // Shows the pages paint draws, with the preview's own print button.
    virtual void preview(QWidget* parent, QPrinter& printer,
                         const std::function<void(QPrinter&)>& paint) = 0;
    // Opens folder in the desktop's file manager.
    virtual void showFolder(const QString& folder);
    // Opens a page in the desktop's web browser; false when no browser could be started.
    virtual bool openUrl(const QUrl& url);
};

class QtDialogs : public Dialogs {
public:
    std::optional<QString> openFileName(QWidget* parent, const QString& initialPath,
                                        const QString& filter,
                                        const FileDialogText& text = {}) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& initialPath,
                                        const QString& filter,
                                        const FileDialogText& text = {}) override;
    std::optional<QString> folderName(QWidget* parent, const QString& initialPath,
                                      const FileDialogText& text = {}) override;
    bool setUpPrinter(QWidget* parent, QPrinter& printer) override;
    void preview(QWidget* parent, QPrinter& printer,
                 const std::function<void(QPrinter&)>& paint) override;
};

} // namespace radio::gui

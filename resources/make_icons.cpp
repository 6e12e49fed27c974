// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's SVG icon into the PNG sizes desktops look for:
//   make-icons ICON.svg FOLDER SIZE...  writes FOLDER/SIZExSIZE/apps/radioprog.png
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>

#include <iostream>

// Each run either writes every requested size or stops at the first failure with exit code 1,
// keeping the PNG files already written for earlier sizes.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::cerr << "Usage: make-icons ICON.svg FOLDER SIZE...\n";
        return 2;
    }
    // Arguments from index 3 on are sizes: args[1] is the SVG and args[2] the folder. A size that
    // is not a number comes back from toInt as 0.
    for (qsizetype i = 3; i < args.size(); ++i) {
        const int size = args[i].toInt();
        // A new reader is made for each size, so every image is scaled from the SVG itself and not
        // from an earlier result.
        QImageReader reader(args[1]);
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        if (image.isNull()) {
            std::cerr << "make-icons: " << args[1].toStdString() << ": "
                      << reader.errorString().toStdString() << "\n";
            return 1;
        }
        // Both %2 markers take the one size argument: folder "icons" and size 48 give
        // "icons/48x48/apps".
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        const QString path = folder + QStringLiteral("/radioprog.png");
        // mkpath creates any missing parent folders and also succeeds when the folder already
        // exists.
        if (!QDir().mkpath(folder) || !image.save(path, "PNG")) {
            std::cerr << "make-icons: cannot write " << path.toStdString() << "\n";
            return 1;
        }
    }
    return 0;
}

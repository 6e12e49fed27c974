// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/qt_translations.h"

#include "gui/qt_text.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace radio::gui {

// Removing the translator before the unique_ptr deletes it keeps the application from holding a
// pointer to a destroyed translator.
QtTranslations::~QtTranslations() {
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
    }
}

void QtTranslations::apply(int lang) {
    // A repeat call for a language whose catalogue is already installed does nothing.
    if (translator_ && lang_ == lang) {
        return;
    }
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    lang_ = lang;
    // Qt speaks English by itself: only Chinese has a catalogue to load.
    const QString catalogue = qpick(lang, "", "qtbase_zh_CN");
    // English has no catalogue, so only the old translator has been removed and none is installed.
    if (catalogue.isEmpty()) {
        return;
    }
    auto translator = std::make_unique<QTranslator>();
    // If loading fails, nothing is installed but lang_ is already updated, so a later call for the
    // same language tries to load again.
    if (translator->load(catalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        translator_ = std::move(translator);
    }
}

} // namespace radio::gui

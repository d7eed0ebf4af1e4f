/*
 * The constructor keeps the translator only when it both loads and installs, so loaded() and the
 * destructor can rely on the pointer alone.
 */
#include "QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kavro::ui {

PortugueseQtTexts::PortugueseQtTexts()
{
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"), folder)
        && QCoreApplication::installTranslator(translator.get()))
        translator_ = std::move(translator);
}

PortugueseQtTexts::~PortugueseQtTexts()
{
    // The application may be gone first; then there is nothing to remove the translator from.
    if (translator_ && QCoreApplication::instance())
        QCoreApplication::removeTranslator(translator_.get());
}

} // namespace kavro::ui

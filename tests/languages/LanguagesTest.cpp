// The module in each of its languages: after DBSync chose Spanish or English, no text the
// operator reads on any form is left in Portuguese, and the messages built while the screen runs
// come in the chosen language too. Every catalogue entry is translated.

#include "session/HostDbFixture.h"

#include "framework/errors/U_Erro.h"
#include "framework/errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/lookup/C_PesquisaGlobal.h"
#include "framework/lookup/C_PesquisaGlobal2.h"
#include "framework/lookup/C_PesquisaGlobal5.h"
#include "framework/lookup/C_PesquisaGlobal5Report.h"
#include "module/ModuleApplication.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ModuleTranslations.h"
#include "platform/ui/PackTexts.h"
#include "screens/shipping_import/U_ImportaExpedicaoPedido.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QXmlStreamReader>

#include <map>

using namespace kavro;

namespace {

// Every text a form shows, by where it is shown ("F_Erro/SpeedButton1 text"), walking the form's
// widgets, their actions and menus, tab captions and the titles of grid columns.
using Texts = std::map<QString, QString>;

void addText(Texts& texts, const QString& where, const QString& text)
{
    if (!text.trimmed().isEmpty())
        texts[where] = text;
}

void collectActions(Texts& texts, const QString& where, const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        const QString name = where + QLatin1Char('/') + (action->objectName().isEmpty() ? action->text() : action->objectName());
        addText(texts, name + QStringLiteral(" text"), action->text());
        addText(texts, name + QStringLiteral(" tip"), action->toolTip() == QString(action->text()).remove(QLatin1Char('&'))
                                                          ? QString()
                                                          : action->toolTip());
        if (action->menu())
            collectActions(texts, name, action->menu()->actions());
    }
}

void collectWidget(Texts& texts, QWidget* widget, const QString& where)
{
    addText(texts, where + QStringLiteral(" tip"), widget->toolTip());
    if (widget->isWindow())
        addText(texts, where + QStringLiteral(" title"), widget->windowTitle());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        addText(texts, where + QStringLiteral(" text"), button->text());
    if (auto* label = qobject_cast<QLabel*>(widget))
        addText(texts, where + QStringLiteral(" text"), label->text());
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        addText(texts, where + QStringLiteral(" title"), group->title());
    if (auto* tabs = qobject_cast<QTabWidget*>(widget))
        for (int i = 0; i < tabs->count(); ++i)
            addText(texts, where + QStringLiteral(" tab %1").arg(i), tabs->tabText(i));
    // the column list holds the query's own column names: the database's, not the module's
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->objectName() != QLatin1String("ComboBox1"))
        for (int i = 0; i < combo->count(); ++i)
            addText(texts, where + QStringLiteral(" item %1").arg(i), combo->itemText(i));
    if (auto* list = qobject_cast<QListWidget*>(widget))
        for (int i = 0; i < list->count(); ++i)
            addText(texts, where + QStringLiteral(" row %1").arg(i), list->item(i)->text());
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        addText(texts, where + QStringLiteral(" placeholder"), edit->placeholderText());
    if (auto* view = qobject_cast<QTableView*>(widget); view && view->model())
        for (int c = 0; c < view->model()->columnCount(); ++c)
            addText(texts, where + QStringLiteral(" column %1").arg(c), view->model()->headerData(c, Qt::Horizontal).toString());
    if (auto* menu = qobject_cast<QMenu*>(widget))
        collectActions(texts, where, menu->actions());
    else
        collectActions(texts, where, widget->actions());
}

Texts textsOf(QWidget* form)
{
    Texts texts;
    const QString root = form->objectName();
    collectWidget(texts, form, root);
    for (QWidget* child : form->findChildren<QWidget*>()) {
        QString where = child->objectName();
        if (where.isEmpty())
            where = QString::fromLatin1(child->metaObject()->className());
        collectWidget(texts, child, root + QLatin1Char('/') + where);
    }
    return texts;
}

// Letters Spanish and English never write and Portuguese does.
bool hasPortugueseLetters(const QString& text)
{
    static const QRegularExpression letters(QStringLiteral("[ãõçâêôÃÕÇÂÊÔ]"));
    return letters.match(text).hasMatch();
}

// What the module shows through the dialog seam: messages, questions (answered no) and the
// texts of every modal window.
class Recorder : public ui::DialogResponder {
public:
    Recorder() { previous_ = ui::setDialogResponder(this); }
    ~Recorder() override { ui::setDialogResponder(previous_); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void message(ui::MessageIcon, const QString& text) override { shown << text; }
    bool question(const QString& text) override
    {
        shown << text;
        return false;
    }
    int exec(QDialog& dialog) override
    {
        for (auto* memo : dialog.findChildren<QPlainTextEdit*>())
            shown << memo->toPlainText();
        return 0;
    }

    QStringList shown;

private:
    ui::DialogResponder* previous_ = nullptr;
};

class LanguagesTest : public test::HostDbFixture {
protected:
    void SetUp() override
    {
        HostDbFixture::SetUp();
        std::filesystem::copy_file(hostDb->settingsFile(), dir.path() / "kavro_expedicao.ini");
        qunsetenv("KAVRO_SETTINGS_FILE");
    }

    void TearDown() override
    {
        forms_.clear();
        app_.reset();
    }

    // Loads the module, hands the language over through DBSync, then makes every form (the
    // lookups and the error window make their parts when first needed, after DBSync as in a
    // session) and returns the texts of each.
    std::map<QString, Texts> formsIn(int language)
    {
        forms_.clear();
        app_.reset();
        app_ = std::make_unique<module::ModuleApplication>(QString::fromStdString(dir.path().string()));
        addSessionRow("*BDE*SERVER NAME", moduleSettings().value("SERVER NAME").toStdString(), 1);
        addSessionRow("*BDE*LANGUAGE", std::to_string(language), 2);
        app_->DBSync(&handle);
        QCoreApplication::processEvents(); // the language change reaches the forms made at load

        app_->Ex_F_ImportaExpedicaoPedido(false);
        QWidget* screen = shipping::F_ImportaExpedicaoPedido.data();
        forms_.emplace_back(std::make_unique<errors::TF_ProcessarContabilizacaoInconsistencia>());
        std::vector<QWidget*> all{screen, forms_.back().get()};
        for (QWidget* form : std::initializer_list<QWidget*>{lookup::F_PesquisaGlobal, lookup::F_PesquisaGlobal2,
                                                             lookup::F_PesquisaGlobal5, lookup::F_PesquisaGlobal5Report,
                                                             errors::F_Erro}) {
            form->ensurePolished();
            all.push_back(form);
        }
        std::map<QString, Texts> texts;
        for (QWidget* form : all)
            texts[form->objectName()] = textsOf(form);
        return texts;
    }

    // Runs `action` on the shipping screen with the order field holding `order`, and returns what
    // the module showed.
    QStringList shownAfter(const QString& order, const char* button)
    {
        Recorder recorder;
        QWidget* screen = shipping::F_ImportaExpedicaoPedido.data();
        screen->findChild<QLineEdit*>(QStringLiteral("EdtPedido"))->setText(order);
        screen->findChild<QToolButton*>(QLatin1StringView(button))->click();
        return recorder.shown;
    }

    std::unique_ptr<module::ModuleApplication> app_;
    std::vector<std::unique_ptr<QWidget>> forms_;
};

// Words that read the same in Portuguese and in the language.
const QStringList& sameInBoth(int language)
{
    static const QStringList spanish{"Pedido", "&Pedido", "Cliente", "Tara", "Documento", "Empresa", "Cancelar",
                                     "Mi&núsculas"};
    static const QStringList english{"&OK", "OK"};
    return language == 2 ? spanish : english;
}

} // namespace

TEST_F(LanguagesTest, NoFormKeepsAPortugueseTextInSpanishOrEnglish)
{
    const std::map<QString, Texts> portuguese = formsIn(1);
    ASSERT_EQ(portuguese.size(), 7u);
    EXPECT_EQ(portuguese.at("F_ImportaExpedicaoPedido").at("F_ImportaExpedicaoPedido/bValidaPedido text"),
              "&Validar Pedido");
    EXPECT_EQ(portuguese.at("F_Erro").at("F_Erro title"), "Mensagem");

    for (const int language : {2, 3}) {
        SCOPED_TRACE(language);
        const std::map<QString, Texts> translated = formsIn(language);
        for (const auto& [form, texts] : portuguese) {
            const Texts& now = translated.at(form);
            for (const auto& [where, text] : texts) {
                ASSERT_TRUE(now.count(where)) << where.toStdString() << " is gone";
                const QString& shown = now.at(where);
                EXPECT_FALSE(hasPortugueseLetters(shown)) << where.toStdString() << ": " << shown.toStdString();
                // a text with words that reads as in Portuguese was not translated
                if (text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))) && !sameInBoth(language).contains(text)) {
                    EXPECT_NE(shown, text) << where.toStdString();
                }
            }
        }
    }
    // the screen's captions were written in each language, not only its later messages
    EXPECT_EQ(formsIn(3).at("F_ImportaExpedicaoPedido").at("F_ImportaExpedicaoPedido/GroupBox1 title"), "Order");
}

TEST_F(LanguagesTest, MessagesBuiltWhileTheScreenRunsComeInTheChosenLanguage)
{
    struct Case {
        int language;
        const char* order;
        const char* expected;
    };
    for (const Case& c : {Case{1, "", "Atenção! Pedido não informado"}, Case{2, "", "¡Atención! Pedido no indicado"},
                          Case{3, "", "Attention! No order entered"}, Case{2, "x1", "Indique un número de pedido válido"},
                          Case{3, "x1", "Enter a valid order number"}, Case{3, "999999", "Operation not allowed: order in status "}}) {
        SCOPED_TRACE(c.order);
        formsIn(c.language);
        const QStringList shown = shownAfter(QString::fromUtf8(c.order), "bValidaPedido");
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.join('\n').contains(QString::fromUtf8(c.expected))) << shown.join('\n').toStdString();
    }
}

TEST_F(LanguagesTest, QtsOwnTextsFollowTheLanguageAndPortugueseTakesEverythingBack)
{
    formsIn(2);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    EXPECT_EQ(ui::PackTexts::text(ui::PackText::MemoUndo), "&Deshacer");
    formsIn(3);
    // Qt's Brazilian Portuguese texts, installed beneath, do not show through in English
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Yes"), "Yes");
    EXPECT_EQ(QCoreApplication::translate("kavro::errors::TF_Erro", "Mensagem"), "Message");
    formsIn(1);
    EXPECT_EQ(QCoreApplication::translate("kavro::errors::TF_Erro", "Mensagem"), "Mensagem");
    EXPECT_EQ(ui::PackTexts::text(ui::PackText::MemoUndo), "&Undo");
    // a number that names no language reads as Portuguese
    ui::ModuleTranslations texts;
    texts.select(7);
    EXPECT_EQ(texts.language(), 1);
    EXPECT_FALSE(texts.catalogueLoaded());
    texts.select(2);
    EXPECT_TRUE(texts.catalogueLoaded());
}

// Every entry of each catalogue has a translation with the same place markers as its source and
// at most one mnemonic.
TEST(TranslationCatalogues, EveryEntryIsTranslatedKeepingItsPlaceMarkers)
{
    static const QRegularExpression marker(QStringLiteral("%\\d"));
    const auto markers = [](const QString& text) {
        QStringList found;
        for (auto m = marker.globalMatch(text); m.hasNext();)
            found << m.next().captured();
        found.sort();
        return found;
    };
    for (const char* code : {"es", "en"}) {
        SCOPED_TRACE(code);
        QFile file(QStringLiteral(KAVRO_SOURCE_DIR "/translations/kavro_%1.ts").arg(QLatin1StringView(code)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString source;
        int entries = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                EXPECT_TRUE(xml.attributes().value(QLatin1String("type")).isEmpty()) << source.toStdString();
                const QString translation = xml.readElementText();
                ++entries;
                EXPECT_FALSE(translation.isEmpty()) << source.toStdString();
                EXPECT_EQ(markers(translation), markers(source)) << source.toStdString();
                EXPECT_LE(QString(translation).remove(QStringLiteral("&&")).count(QLatin1Char('&')), 1)
                    << translation.toStdString();
                EXPECT_EQ(source.count(QLatin1Char('&')) > 0, translation.count(QLatin1Char('&')) > 0)
                    << source.toStdString();
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_GT(entries, 100);
    }
}

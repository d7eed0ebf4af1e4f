#include "Screenshots.h"

#include "HostSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <stdexcept>
#include <QPixmap>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>
#include <cstdio>
#include <deque>
#include <functional>

namespace kavro::host {

namespace {

// The folder the pictures go to, and how many were written there.
struct PictureFolder {
    QString path;
    int written = 0;
};

void savePicture(QWidget* widget, PictureFolder& dir, const QString& name)
{
    QApplication::processEvents();
    const QString file = QDir(dir.path).filePath(name + QStringLiteral(".png"));
    if (widget->grab().save(file))
        ++dir.written;
    else
        std::fprintf(stderr, "kavro-host: não foi possível gravar %s\n", qPrintable(file));
}

// The demo customers: code, name, city, state and the active flag as 1 or 0.
const QString kCustomers = QStringLiteral(
    "select codigo_cliente, razao_social, cidade, uf, case when ativo = 'S' then 1 else 0 end ativo\n"
    "  from kavro_fin.cliente");
const QString kMarkedCustomers = QStringLiteral(
    "select 0 sel, codigo_cliente, razao_social, cidade, uf, case when ativo = 'S' then 1 else 0 end ativo\n"
    "  from kavro_fin.cliente");

// A lookup dialog runs modally inside the module: its picture is taken from a timer while the
// modal run waits for the user, then the run is cancelled. `prepare` may type into the dialog
// before the picture.
void grabLookup(QWidget* dialog, PictureFolder& dir, const QString& name, const QVariantMap& settings,
                const std::function<void(QWidget*)>& prepare = {})
{
    QTimer::singleShot(0, dialog, [dialog, &dir, name, prepare] {
        if (prepare)
            prepare(dialog);
        savePicture(dialog, dir, name);
        if (auto* modal = qobject_cast<QDialog*>(dialog))
            modal->reject();
    });
    QVariant result;
    if (!QMetaObject::invokeMethod(dialog, "OpenWith", Qt::DirectConnection, Q_RETURN_ARG(QVariant, result),
                                   Q_ARG(QVariantMap, settings)))
        std::fprintf(stderr, "kavro-host: %s não aceitou a pesquisa de demonstração\n", qPrintable(name));
}

void grabLookupDialogs(PictureFolder& dir)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const QString name = widget->objectName();
        if (name == QStringLiteral("F_PesquisaGlobal5")) {
            grabLookup(widget, dir, name,
                       {{"SQL", kCustomers}, {"ResultField", 1}, {"DefaultField", 2}, {"DefaultOperator", 3},
                        {"Style", 1}, {"OrderField", "RAZAO_SOCIAL"}});
        } else if (name == QStringLiteral("F_PesquisaGlobal2")) {
            grabLookup(widget, dir, name,
                       {{"SQL", kCustomers}, {"ResultField", 1}, {"DefaultField", 2}, {"DefaultOperator", 1},
                        {"Style", 1}});
        } else if (name == QStringLiteral("F_PesquisaGlobal")) {
            grabLookup(widget, dir, name,
                       {{"SQL", QStringList{kCustomers, QStringLiteral(" where upper(razao_social) like :WordSearch")}},
                        {"ResultField", 1},
                        {"WordSearch", true}});
        } else if (name == QStringLiteral("F_PesquisaGlobal5Report")) {
            const auto bothStates = [](QWidget* dialog) {
                if (auto* inactive = dialog->findChild<QWidget*>(QStringLiteral("chkInativos")))
                    QMetaObject::invokeMethod(inactive, "setChecked", Q_ARG(bool, true));
            };
            grabLookup(widget, dir, name, {{"Sql", kCustomers}, {"DefaultField", 2}}, bothStates);
            grabLookup(widget, dir, name + QStringLiteral("-multi"),
                       {{"Sql", kMarkedCustomers}, {"utilizaMultiplasSelecao", true}, {"ResultField", 1}}, bothStates);
        }
    }
}

// The modal windows an action is expected to bring up, in their order: each one, when it is the
// active modal window, is handed to its answer (which pictures it and closes it, or clicks on).
// An answer must not block: it queues what opens a further window. A window nobody expects is
// closed after a while, so that a tour never hangs.
class ModalScript {
public:
    using Match = std::function<bool(QWidget*)>;
    using Answer = std::function<void(QWidget*)>;

    void expect(Match match, Answer answer) { steps_.push_back({std::move(match), std::move(answer)}); }

    void run(const std::function<void()>& action)
    {
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [this] { answer(); });
        poll.start();
        action();
        poll.stop();
        if (!steps_.empty())
            std::fprintf(stderr, "kavro-host: %zu janela(s) esperada(s) não apareceram\n", steps_.size());
        steps_.clear();
    }

private:
    struct Step {
        Match match;
        Answer answer;
    };

    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            waiting_.invalidate();
            return;
        }
        if (!steps_.empty() && steps_.front().match(modal)) {
            const Step step = steps_.front();
            steps_.pop_front();
            waiting_.invalidate();
            step.answer(modal);
            return;
        }
        if (!waiting_.isValid())
            waiting_.start();
        else if (waiting_.hasExpired(5000)) {
            std::fprintf(stderr, "kavro-host: janela inesperada %s fechada\n", qPrintable(modal->windowTitle()));
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            waiting_.invalidate();
        }
    }

    std::deque<Step> steps_;
    QElapsedTimer waiting_;
};

ModalScript::Match named(const char* name)
{
    return [name](QWidget* window) { return window->objectName() == QLatin1StringView(name); };
}

bool isMessageBox(QWidget* window)
{
    return qobject_cast<QMessageBox*>(window) != nullptr;
}

void closeDialog(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
}

// The shipping screen as an operator uses it, pictured at each step a user sees: opened, after
// a box check with its marks, products, counts and each item's progress, the success message,
// after the shipment, the question before the reversal and its message, the error window with a
// message, and the inconsistency report with its print dialog and the message after it. The demo
// database is left as it was: the shipment is reversed, and the accounting signal records
// nothing.
class ScreenTour {
public:
    ScreenTour(QWidget* screen, PictureFolder& dir, HostSession& session) : screen_(screen), dir_(dir), session_(session) {}

    void run()
    {
        picture(screen_, QString());
        validate(QStringLiteral("1000"));
        // accepted, another company's, none in stock, read twice, a product the order lacks
        checkBoxes({"000000100001", "000000200001", "000000100006", "123", "000000100001", "000000300001",
                    "000000200002", "000000100002"});
        picture(screen_, QStringLiteral("-etiquetas"));

        ModalScript shipment;
        shipment.expect(isMessageBox, [this](QWidget* box) {
            picture(box, QStringLiteral("-mensagem"));
            closeDialog(box);
        });
        shipment.run([this] { click("bExpedir"); });
        picture(screen_, QStringLiteral("-expedido"));

        ModalScript reversal;
        reversal.expect(isMessageBox, [this](QWidget* box) {
            picture(box, QStringLiteral("-estorno-pergunta"));
            if (auto* yes = qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes))
                QMetaObject::invokeMethod(yes, "click", Qt::QueuedConnection);
        });
        reversal.expect(isMessageBox, [this](QWidget* box) {
            picture(box, QStringLiteral("-estornado"));
            closeDialog(box);
        });
        reversal.run([this] { click("bEstornar"); });

        errorWindow();
        if (session_.onServer())
            // the host's user may not put a trigger on a server's tables, and no other signal
            // of the ERP's accounting reaches a shipment there
            std::fprintf(stderr, "kavro-host: no servidor, a recusa da contabilização não é fotografada\n");
        else
            inconsistencyReport();
    }

private:
    template <typename T = QWidget>
    T* child(const char* name) const
    {
        T* found = screen_->findChild<T*>(QLatin1StringView(name));
        if (!found)
            std::fprintf(stderr, "kavro-host: a tela não tem %s\n", name);
        return found;
    }
    void click(const char* name) const
    {
        if (auto* button = child<QAbstractButton>(name))
            button->click();
    }
    void validate(const QString& pedido) const
    {
        if (auto* edit = child<QLineEdit>("EdtPedido"))
            edit->setText(pedido);
        click("bValidaPedido");
    }
    void checkBoxes(const QStringList& lines) const
    {
        // the module does not export the memo's class: its text is a property
        if (auto* memo = child<QWidget>("cxMemoCodigoBarras"))
            memo->setProperty("plainText", lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        click("bValidaCodigoBarras");
    }
    // The screen, or a window it brought up, named after the screen and the state pictured.
    void picture(QWidget* window, const QString& state) const { savePicture(window, dir_, screen_->objectName() + state); }

    // An order number that is no number: the error window tells the operator what to do.
    void errorWindow()
    {
        ModalScript script;
        script.expect(named("F_Erro"), [this](QWidget* window) {
            savePicture(window, dir_, window->objectName());
            closeDialog(window);
        });
        script.run([this] { validate(QStringLiteral("12a")); });
    }

    // The ERP's accounting refuses the shipment's posting: the error window records the pending
    // inconsistencies and lists them. The refusal comes from a trigger of the host's own session,
    // as an online posting would raise it; the pending rows the report consumes are put back.
    void inconsistencyReport()
    {
        session_.execute(
            "create temp table kavro_host_pendentes as select * from kavro_fis.inconsistencia_pendente;"
            "create temp trigger kavro_host_contabilizacao before insert on kavro_ven.item_pedido_lote begin"
            " select raise_application_error(-20001, 'CTB_ONLINE: contabilização da expedição com inconsistências');"
            " end;");
        const char* report = "F_ProcessarContabilizacaoInconsistencia";
        ModalScript script;
        script.expect(named(report), [this](QWidget* window) {
            savePicture(window, dir_, window->objectName());
            if (auto* print = window->findChild<QAbstractButton*>(QStringLiteral("B_Imprime")))
                QMetaObject::invokeMethod(print, "click", Qt::QueuedConnection);
        });
        script.expect(named("PrintDialog"), [this, report](QWidget* window) {
            savePicture(window, dir_, QLatin1StringView(report) + QStringLiteral("-impressao"));
            closeDialog(window);
        });
        script.expect(named(report), closeDialog);
        // then the user learns that the shipment was not recorded
        script.expect(isMessageBox, [this](QWidget* box) {
            picture(box, QStringLiteral("-recusada"));
            closeDialog(box);
        });
        validate(QStringLiteral("1000"));
        checkBoxes({"000000100001"});
        script.run([this] { click("bExpedir"); });
        session_.execute("drop trigger temp.kavro_host_contabilizacao;"
                         "delete from kavro_fis.inconsistencia_pendente;"
                         "insert into kavro_fis.inconsistencia_pendente select * from temp.kavro_host_pendentes;"
                         "drop table temp.kavro_host_pendentes;");
    }

    QWidget* screen_;
    PictureFolder& dir_;
    HostSession& session_;
};

} // namespace

int saveScreenshots(const QString& dir, HostSession& session)
{
    if (!QDir().mkpath(dir))
        throw std::runtime_error("não foi possível criar a pasta das imagens \"" + dir.toStdString()
                                 + "\": confira o caminho e as permissões.");
    PictureFolder folder{dir};
    grabLookupDialogs(folder);
    bool screenShown = false;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("F_ImportaExpedicaoPedido") && widget->isVisible()) {
            ScreenTour(widget, folder, session).run();
            screenShown = true;
        }
    if (!screenShown)
        throw std::runtime_error("a tela de expedição não abriu, e nenhuma imagem dela foi gravada; veja a mensagem "
                                 "acima e o banco de dados do host.");
    return folder.written;
}

} // namespace kavro::host

/*
 * Shows an update while it runs and puts the engine's questions to the user. futtatas() calls the
 * engine synchronously on the GUI thread, and the engine reports back through allapot(),
 * valtozasok() and haladas(). Since no event loop turns during that call, the status and progress
 * callbacks pump events themselves, without user input. The flag fut_ spans the run and makes
 * closeEvent() refuse to close the window until the engine has returned.
 */
#include "app/velkor_ablak.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ber::velkor {

namespace {
// The length is passed along, so text with an embedded zero byte is not cut short.
QString velkor_qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

void AblakUzenetek::info(const std::string& text) {
    QMessageBox::information(szulo_, QApplication::applicationDisplayName(), velkor_qs(text));
}

void AblakUzenetek::warning(const std::string& text) {
    QMessageBox::warning(szulo_, QApplication::applicationDisplayName(), velkor_qs(text));
}

bool AblakUzenetek::ask(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Question, velkor_qs(caption), velkor_qs(text), QMessageBox::NoButton, szulo_);
    QPushButton* igen = box.addButton("Igen", QMessageBox::YesRole);
    box.addButton("Nem", QMessageBox::NoRole);
    box.setDefaultButton(igen);
    box.exec();
    // Only a click on "Igen" (or Enter, as it is the default button) gives true; dismissing the
    // box counts as "Nem".
    return box.clickedButton() == igen;
}

FrissitoAblak::FrissitoAblak(updater::Frissites f, Messenger& msg, QWidget* szulo)
    : QWidget(szulo), f_(std::move(f)), msg_(msg) {
    setObjectName("frissito_ablak");
    setWindowTitle("Bér frissítő");
    auto* lay = new QVBoxLayout(this);
    allapot_ = new QLabel("Frissítés folyamatban");
    allapot_->setObjectName("allapot");
    QFont fb = allapot_->font();
    fb.setBold(true);
    fb.setPointSizeF(fb.pointSizeF() * 1.2);
    allapot_->setFont(fb);
    lay->addWidget(allapot_);
    folyamat_ = new QProgressBar;
    folyamat_->setObjectName("folyamat");
    // An equal minimum and maximum makes Qt draw a busy indicator, which stays until haladas()
    // brings a known total.
    folyamat_->setRange(0, 0);
    folyamat_->setValue(0);
    lay->addWidget(folyamat_);
    auto* cim = new QLabel("Változások");
    lay->addWidget(cim);
    lista_ = new QPlainTextEdit;
    lista_->setObjectName("valtozasok");
    lista_->setReadOnly(true);
    lay->addWidget(lista_, 1);
    resize(520, 380);
}

updater::FrissitesVege FrissitoAblak::futtatas() {
    fut_ = true;
    const auto vege = updater::frissites(f_, *this, msg_);
    // Must be cleared before close(): closeEvent() ignores the request while fut_ is set, and the
    // window would stay open.
    fut_ = false;
    close();
    return vege;
}

void FrissitoAblak::allapot(const std::string& szoveg) {
    allapot_->setText(velkor_qs(szoveg));
    // Repaints the label in the middle of the run. User input is held back, so no click or key
    // press is handled while the engine is still on the stack.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FrissitoAblak::valtozasok(const std::vector<std::string>& sorok) {
    QStringList l;
    for (const auto& s : sorok) l << velkor_qs(s);
    lista_->setPlainText(l.join('\n'));
}

void FrissitoAblak::haladas(std::int64_t kesz, std::int64_t osszes) {
    // The bar counts kilobytes: an int holds a program of any size then.
    if (osszes <= 0) {
        // Without a known total the bar goes back to the busy indicator.
        folyamat_->setRange(0, 0);
        folyamat_->setValue(0);
    } else {
        // The added 1 keeps the maximum above zero for a total under 1024 bytes, which would
        // otherwise give 0..0 and the busy indicator. A total of 10240 bytes gives the range
        // 0..11, and the value reaches 10.
        folyamat_->setRange(0, static_cast<int>(osszes / 1024) + 1);
        folyamat_->setValue(static_cast<int>(kesz / 1024));
    }
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FrissitoAblak::closeEvent(QCloseEvent* e) {
    // Closing mid-run would leave the main program stopped.
    if (fut_)
        e->ignore();
    else
        e->accept();
}

}  // namespace ber::velkor

/*
 * Shows the engine's messages and questions as modal boxes and converts between the engine's
 * strings and Qt's. Each call blocks until the user answers, and the answer comes back as a bool
 * or a Valasz. The boxes carry object names by which they can be found while open.
 */
#include "ui/qt_messenger.hpp"

#include <QMessageBox>
#include <QPushButton>

namespace ber::ui {

QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string ss(const QString& s) { return s.toStdString(); }

namespace {

// The engine's texts use CR LF for a line break inside a message.
QString box_text(const std::string& t) {
    QString s = qs(t);
    // "a\r\nb" becomes "a\nb"; a lone "\n" is left as it is.
    s.replace("\r\n", "\n");
    return s;
}

void show(QWidget* parent, QMessageBox::Icon icon, const std::string& text) {
    QMessageBox box(icon, "Bér", box_text(text), QMessageBox::Ok, parent);
    box.setObjectName("uzenet");
    box.exec();
}

}  // namespace

void QtMessenger::info(const std::string& text) { show(parent_, QMessageBox::Information, text); }
void QtMessenger::warning(const std::string& text) { show(parent_, QMessageBox::Warning, text); }
void QtMessenger::error(const std::string& text) { show(parent_, QMessageBox::Critical, text); }

bool QtMessenger::ask(const std::string& caption, const std::string& text) {
    // An engine question without a caption gets the program's own title.
    QMessageBox box(QMessageBox::Question, caption.empty() ? QString("Bér") : qs(caption), box_text(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setObjectName("kerdes");
    box.button(QMessageBox::Yes)->setText("Igen");
    box.button(QMessageBox::No)->setText("Nem");
    // Enter pressed at once answers "Nem", so agreeing takes a deliberate choice.
    box.setDefaultButton(QMessageBox::No);
    // Whatever is not "Igen" counts as a no.
    return box.exec() == QMessageBox::Yes;
}

QtMessenger::Valasz QtMessenger::mentes_kerdes() {
    QMessageBox box(QMessageBox::Question, "Bér", "Menti a módosításokat?",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
    box.setObjectName("mentes_kerdes");
    box.button(QMessageBox::Yes)->setText("Igen");
    box.button(QMessageBox::No)->setText("Nem");
    box.button(QMessageBox::Cancel)->setText("Mégse");
    // Here Enter means saving, unlike in ask(), so a hasty key press does not discard typed
    // changes.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Valasz::Igen;
    case QMessageBox::No:
        return Valasz::Nem;
    // Takes in "Mégse" and, through the escape button set above, Escape and closing the box.
    default:
        return Valasz::Megse;
    }
}

}  // namespace ber::ui

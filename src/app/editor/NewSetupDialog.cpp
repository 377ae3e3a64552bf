/*
 * A modal form that asks for the numbers of fractions and bed layers of a new setup. On OK, each
 * field is parsed as an integer from 1 to its maximum. A refused value gets the focus, its text
 * selected and the parser's message, and the dialog stays open. Fractions() and Layers() return
 * the constructor's values until an accept succeeds, and then the parsed ones.
 */
#include "NewSetupDialog.h"

#include "widgets/ZoEditStyle.h"
#include "widgets/ZoPrompts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace {
// As the model definition's form allows them.
constexpr int kMaxFractions = 8;
// These bound both the labels' stated ranges and the range check in Read.
constexpr int kMaxLayers = 12;
}  // namespace

CNewSetupDialog::CNewSetupDialog(QWidget* parent, int fractions, int layers)
    : QDialog(parent), m_fractions(new QLineEdit(QString::number(fractions), this)),
      m_layers(new QLineEdit(QString::number(layers), this)), m_fractionCount(fractions), m_layerCount(layers) {
    setWindowTitle(tr("New Setup"));
    m_fractions->setObjectName("fractions");
    m_layers->setObjectName("layers");
    auto* form = new QFormLayout(this);
    form->addRow(tr("Number of fractions (1 to %1)").arg(kMaxFractions), m_fractions);
    form->addRow(tr("Number of bed layers (1 to %1)").arg(kMaxLayers), m_layers);
    for (QLineEdit* edit : {m_fractions, m_layers}) {
        edit->setAlignment(Qt::AlignRight);
        // Wide enough for six digits plus 12 pixels of frame and margin.
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance("000000") + 12);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

bool CNewSetupDialog::Read(QLineEdit* field, int maximum, int& value) {
    double read = 0.0;
    QString message;
    // The text is trimmed, parsed as an integer kind into a double within 1 to maximum, and only
    // then cast to int.
    if (CZoEditStyle().SetRange(1, maximum).Parse(field->text().trimmed(), ZoNumberKind::Int, read, message)) {
        value = static_cast<int>(read);
        return true;
    }
    field->setFocus();
    field->selectAll();
    ZoShowMessage(field, message);
    return false;
}

void CNewSetupDialog::accept() {
    int fractions = 0, layers = 0;
    // Both values are parsed before either is stored, so refusing the layers leaves the fractions
    // count unchanged too. Short-circuiting also means only the first refused field shows a
    // message.
    if (!Read(m_fractions, kMaxFractions, fractions) || !Read(m_layers, kMaxLayers, layers))
        return;
    m_fractionCount = fractions;
    m_layerCount = layers;
    QDialog::accept();
}

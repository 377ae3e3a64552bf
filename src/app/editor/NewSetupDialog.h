// File > New: the numbers of fractions and bed layers of a new setup. A number out of range
// is refused with its range, as the forms refuse it, and the dialog stays open.
#pragma once

#include <QDialog>

class QLineEdit;

class CNewSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit CNewSetupDialog(QWidget* parent = nullptr, int fractions = 1, int layers = 1);

    int Fractions() const { return m_fractionCount; }
    int Layers() const { return m_layerCount; }
    QLineEdit* FractionsEdit() const { return m_fractions; }
    QLineEdit* LayersEdit() const { return m_layers; }

    void accept() override;

private:
    // The number typed in field, or the message and the field's focus when it is refused.
    bool Read(QLineEdit* field, int maximum, int& value);

    QLineEdit* m_fractions;
    QLineEdit* m_layers;
    int m_fractionCount;
    int m_layerCount;
};

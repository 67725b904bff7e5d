#pragma once
// The two logistic coefficients of stump sprouting, with the probability
// they give for stump diameters of 1 to 40 inches.

#include "views/kb/KbDialogBase.h"

class CDialogKbStumps : public CKbDialogBase
{
    Q_OBJECT
public:
    explicit CDialogKbStumps(QWidget* parent = nullptr);

    double m_b0 = 0.0;
    double m_b1 = 0.0;
    QString m_introText;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Refills the probability column from b0 and b1.
    void UpdateProbabilityGrid();
    // A coefficient field left: a number taken, other text left for OK to refuse.
    void OnCoefficientKillFocus(int editId);
    // An up-down: b0 by 0.1, b1 by 0.01, up raises.
    void OnCoefficientSpin(int upDownId, int delta);
    // Writes b0 and b1 and the grid into the controls.
    void Refill();

private:
    bool m_bFilling = false;
};

#pragma once
// The real message boxes (QMessageBox).

#include "platform/Messages.h"

class QtMessages : public IMessages
{
public:
    int Show(QWidget* parent, const QString& text, const QString& caption, int flags) override;
};

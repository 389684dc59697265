#pragma once

#include "courses/screens/DefinitionScreen.h"

class TDataModule1;

// Group periods the group card picks from.
class TForm_grpdevre : public DefinitionScreen
{
    Q_OBJECT
public:
    explicit TForm_grpdevre(TDataModule1 &dm, QWidget *parent = nullptr);
};

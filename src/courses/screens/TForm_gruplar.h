#pragma once

#include "courses/screens/DefinitionScreen.h"

class TDataModule1;

// Programmes the group card picks from.
class TForm_gruplar : public DefinitionScreen
{
    Q_OBJECT
public:
    explicit TForm_gruplar(TDataModule1 &dm, QWidget *parent = nullptr);
};

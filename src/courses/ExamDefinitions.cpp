/*
 * Re-opens the shared exam dataset on every certificate exam.
 */
#include "courses/ExamDefinitions.h"

#include "data/DataModule.h"

using namespace Qt::StringLiterals;

namespace ExamDefinitions {

bool openExams(TDataModule1 &dm)
{
    Dataset &d = *dm.ZQuery_Sertifika_Sinavi;
    d.close();
    // Clearing drops parameters a previous query left bound.
    d.clearParams();
    d.setSql(u"Select * from sertifika_sinavi"_s);
    return d.open();
}

} // namespace ExamDefinitions

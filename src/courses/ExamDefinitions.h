#pragma once

class TDataModule1;

// The certificate exam definitions over the shared `ZQuery_Sertifika_Sinavi`.
namespace ExamDefinitions {

// Re-opens the exam dataset on every exam. False with the server's text in the
// dataset's lastError().
bool openExams(TDataModule1 &dm);

} // namespace ExamDefinitions

#pragma once

// The end of a test that opened a company, in the order the program closes one, so that
// nothing the test opened runs in the next test:
// - the windows the test closed are deleted now, while its company is still open: one
//   deleted later would run what it had posted (a read after an edit, its activation) in
//   the next test, with no company open or another one;
// - the claim journals of this test's ledger passes are closed, as at a company's close, so
//   that the next test starts with none of them and no lock of theirs is left in a settings
//   folder the fixture removes;
// - then the database is closed.
// Call it before the test's settings folder or data folder goes.
void closeTheTestsCompany();

// The first step alone: the windows the test closed, deleted now. For a fixture that must
// delete them before it lets go of what they use (the application object).
void deleteTheClosedWindows();

// Stand-ins for what in-game play calls of the in-game menus until they are
// built: memos and their notices, documents, cassettes, the film menu's
// sort. Each keeps the name and signature of the real call, logs the call to
// the stand-in log and does the least its callers need. The units that own
// them replace this file (both together fail the link).
#pragma once

void MemoWrkInit();
void MemoWrkClear();
void MemoWrkEnd();
void MemoNoticeCreate();
void MemoNoticeDelete();
void MemoNoticeMain();
void MemoNoticeDraw();
void MemoNoticeMenuCheck();
void MemoMenuReqInit();
void DocFlagInit();
void DocFlagNewGame();
void DocFlagEnd();
void FilmMenuSortInit();
void CassetteInit();
void CassetteHeardClear();

// What the event conditions ask of the cassettes: a tape's heard state and
// the tapes held. Stand-ins answer 0 unless a test sets them.
int CassetteGetState(int tape);
int CassetteGetHaveNum();

// What the event rewards give of memos and documents: a memo opened up to a
// page (with its notice), a document marked obtained or not. Each logs its
// name and arguments ("MemoSetPage 4 1").
int MemoSetPage(int memo, int page, int arg);
int DocFlagSet(short doc);
int DocFlagClear(short doc);

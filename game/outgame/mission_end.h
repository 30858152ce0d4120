// The end of a mission's play: phase 50 Story_Mission_End judges and records
// the run and fades the game out; its child 77 Story_Mission_Result shows
// the clear or failed screen and then each completion notice not yet shown,
// one pass each, before play ends for the mission page. Game thread only.
#pragma once

// The completion notice the end shows: 1 every mission at the best rank,
// 0 every mission played, 3 none.
extern int mission_end_notice;
// Set once this run's clear or failed screen has been shown.
extern int mission_end_result_shown;

// The notice still to show (1, 0 or 3 none), from the records.
int MissionEndPendingNotice();
// The layout file of the screen the result phase shows now: the clear
// screen, the notice or the failed screen (by language).
int MissionEndScreenFile();

int init_Story_Mission_End();
int one_Story_Mission_End();
void after_Story_Mission_End();
int end_Story_Mission_End();

int init_Story_Mission_Result();
int one_Story_Mission_Result();
int end_Story_Mission_Result();

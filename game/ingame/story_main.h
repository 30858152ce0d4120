// The play phases: 9 Story_Main (the parent of every in-game phase), 29
// Story_Start, 30 Story_NowLoading and 32 Story_Normal.
#pragma once

int init_Story_Main();
void pre_Story_Main();
int one_Story_Main();
void after_Story_Main();
int end_Story_Main();

int init_Story_Start();
int one_Story_Start();
int end_Story_Start();
// The story start's next step; 2 goes on to play without loading a game
// (the start menu's pages set it before they request the story start).
void StoryStartSetStep(int step);

int init_Story_NowLoading();
int one_Story_NowLoading();
int end_Story_NowLoading();

int init_Story_Normal();
int one_Story_Normal();
int end_Story_Normal();

void StoryMainNop();

// The ghost action and blink scripts: byte code read in place from the
// enemy algorithm file (file 2755, resident at console 0x12EF000), three u16
// offset levels (kind, enemy type, action) to a script. EneAlgCtrl and
// EneBlinkCtrl run one frame of each; the jobs live in tables by opcode
// range. Every offset, operand and jump target is checked against the file:
// a script that would leave it halts with a log line. Game thread only.
#pragma once

#include <cstdint>

#include "game/enemy/enemy.h"

constexpr int ENE_ALG_FILE = 2755;
constexpr uint32_t ENE_ALG_ADDR = 0x12EF000;
constexpr int ENE_ALG_MAX = 0x8000;  // bytes reserved for the file
constexpr int ENE_ALG_JOBS_PER_CALL = 4096;
constexpr float ENE_ALG_HALT = 255.0f;

using EneActJob = void (*)(ENEALG_WRK*);
using EneBlinkJob = void (*)(ENE_WRK*);

// Handler tables by opcode range (null: the opcode does nothing).
extern EneActJob ene_job_cont_tbl[72];   // 0x00-0x47
extern EneActJob ene_job_move_tbl[14];   // 0x70-0x7D
extern EneActJob ene_job_brnch_tbl[54];  // 0xA0-0xD5
extern EneActJob ene_job_eff_tbl[8];     // 0xE0-0xE7
extern EneBlinkJob ene_bjob_tbl[8];

// The file and its usable size (0: no scripts).
const uint8_t* EneAlgFile();
int EneAlgFileSize();
// The script of an action of the ghost (action 0: the blink script), or null
// when a level offset leaves the file.
const uint8_t* EneAlgScript(const ENE_WRK* wrk, int act);

void EneActSet(ENE_WRK* wrk, uint8_t act);
void EneBlinkSet(ENE_WRK* wrk);
void EneAlgCtrl(ENE_WRK* wrk);
void EneBlinkCtrl(ENE_WRK* wrk);
void EneActRule(ENE_WRK* wrk);
int EneActReqById(uint8_t kind, int16_t id, uint8_t act);
void EneDamageHitHook(ENE_WRK* wrk);

// The ghost whose state this is.
ENE_WRK* EneAlgGhost(ENEALG_WRK* alg);

// Operand readers for jobs: true with the value when the bytes lie inside
// the file (the cursor moves past them); false halts the script with a log
// line, and the job must return at once.
bool EneAlgRead8(ENEALG_WRK* alg, uint8_t* v);
bool EneAlgRead16(ENEALG_WRK* alg, uint16_t* v);
bool EneAlgRead32(ENEALG_WRK* alg, uint32_t* v);
bool EneAlgSkip(ENEALG_WRK* alg, int n);
// Jump to a file offset; one outside the file halts the script.
void EneAlgJump(ENEALG_WRK* alg, uint16_t target);
// Halts the action script with a log line naming the reason.
void EneAlgFault(ENEALG_WRK* alg, const char* why);
// Ends an instant job: the next opcode runs at once.
inline void EneAlgDone(ENEALG_WRK* alg) {
    alg->job_step = 0;
    alg->wait = 0.0f;
}
// Blink counterparts over blink_pc and blink_top.
bool EneBlinkRead16(ENE_WRK* wrk, uint16_t* v);
bool EneBlinkSkip(ENE_WRK* wrk, int n);
void EneBlinkJump(ENE_WRK* wrk, uint16_t target);

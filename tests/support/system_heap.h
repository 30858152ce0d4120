// The system heap for tests whose code allocates there (effect memory and
// the lists built on it): set up once per program, where the system start
// puts it, unless a test set it up already.
#pragma once

void TestSystemHeapEnsure();

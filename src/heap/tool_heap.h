#pragma once

// Sets up golf-import's and golf-export's heap, first thing in main. A run touches a few
// megabytes of fresh memory (GOLF.DAT's records and their copies, POSTED.LOG's text), and a
// first touch of each 4 KiB page costs more than the work done in it; a reserve asked for as
// transparent huge pages is had a 2 MiB page at a time. Where the kernel offers none, the
// pages are the usual ones and nothing else changes.
void PrepareToolHeap();

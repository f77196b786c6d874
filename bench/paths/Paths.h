#pragma once

// The paths users wait on, each measured side by side against the least the engine or the device needs
// (see SideBySide). Each function sets up its own data, prints its RATIO line and fails the program
// (exit status 1) when a side does not do its work.

// The global search dialog's word search over 1,000,000 clients, from the typed word to the first rows
// shown in its grid, against the same statement's first 50 rows read raw from the engine.
void measureSearchFirstRows();
// Printing 1,000 selected waybills through the print frame to printer bytes, against encoding the same
// pages already laid out.
void measureWaybillJob();
// Opening the commission type list window over 100,000 types until its grid shows the first rows,
// against 1,000 types.
void measureListOpen();
// Building the default listing report to a PDF file from a grid of 100,000 rows, per row, against 1,000.
void measureListing();

// Stops the program with a message when `ok` is false.
void require(bool ok, const char* what);

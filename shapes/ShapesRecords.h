// The record keywords of the CNC drawing objects of this library, made known to the CNC model
// container's record factory.
#pragma once

// Registers "#STEPBORE" (GStepBore) and "#THREAD" (GThread) with the CNC container. Called once
// at start-up, before the first document is read; calling it again changes nothing.
void ShapesRegisterRecordKeywords();

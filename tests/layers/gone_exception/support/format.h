// A file that includes nothing; the exception the test names is for a file
// that is not here.
#pragma once

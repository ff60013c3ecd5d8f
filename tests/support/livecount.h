#pragma once
// How many TInterface objects exist in the test program right now. A test reads it before and
// after a piece of work to see that every interface that was handed out has been given back.

int LiveInterfaceCount();

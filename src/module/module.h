// The module as one piece: the order in which its units start and stop, written once for every
// platform. The per-platform glue (DllMain, or a shared object's constructor and destructor) only
// passes the loader's notifications on.
//
// Every piece of state the module keeps, who owns it, and its value at load:
//
//   state                              owner            at load                  at unload
//   FileText, PathText                 PluginAPI        empty                    released, FileText first
//   DataPtr                            PluginAPI        null                     kept (not the module's)
//   RandomState                        rodived (stats)  0                        -
//   scratch lists dar, idar, varr      pfunc (frame)    empty, no block          released
//   table of digit weights             numtext (parse)  not made (a cache)       -
//   RecordedControlWord                err              the loading thread's     recorded again
//   run-time hooks                     runtime          installed by err         removed by err
//   reserve out-of-memory object       err              not made                 -
//   pending input/output result        err              0, per thread            -
//   top-level handler's jump state     platform/win32   disarmed                 disarmed
//   address of RtlRaiseException       platform/win32   looked up at first raise -
//
// Nothing else is written after load. A reload (unload, then load again) maps a fresh image, so
// every row starts again from its value at load; the start-up below writes only the control word
// and the hooks, and the shut-down releases what holds memory.
#pragma once

namespace module {

// The loader's notifications. Each first records the calling thread's control word. Start-up and
// shut-down run under the top-level handler and return false when an exception reached it (it was
// shown and the module halted): on Windows that fails the notification, and so the load.
bool ProcessAttach();
bool ProcessDetach();
void ThreadAttachOrDetach();

}  // namespace module

// The identifier prefix of bundles whose project names none, shared by the
// Unix bundle rules and the Xcode bundle's Info.plist.
#ifndef UNIXBUNDLEPREFIX_H
#define UNIXBUNDLEPREFIX_H

inline constexpr char placeholderBundlePrefix[] = "org.vela";

#endif // UNIXBUNDLEPREFIX_H

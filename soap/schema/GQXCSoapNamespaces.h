#pragma once

struct Namespace;

// The process's one namespace table: "SOAP-ENV", "SOAP-ENC", "xsi", "xsd" and the ten service
// prefixes in byte order ("GQXCL" ... "GQXW"), each service under the shared base URI and its
// prefix. Every gSOAP context of the system, client or server, starts with it, so a peer's
// elements are matched by namespace URI whatever prefixes it binds; the proxies and servers of
// one service then narrow it to that service's (GQXCSoapNamespacesFor).
const Namespace* GQXCSoapNamespaces();

// The table for a call to the service with the prefix ("GQXLPM", ...): the first four entries and
// the service's own. A message declares every namespace of its context's table, and the ten
// service declarations were most of a small message, each matched against the table by its
// reader; a call names no other. Null for an unknown prefix.
const Namespace* GQXCSoapNamespacesFor(const char* servicePrefix);

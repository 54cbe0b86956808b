#pragma once

struct Namespace;

// The process's one namespace table: "SOAP-ENV", "SOAP-ENC", "xsi", "xsd" and the ten service
// prefixes in byte order ("GQXCL" ... "GQXW"), each service under the shared base URI and its
// prefix. Every gSOAP context of the system, client or server, runs with it, so a peer's
// elements are matched by namespace URI whatever prefixes it binds.
const Namespace* GQXCSoapNamespaces();

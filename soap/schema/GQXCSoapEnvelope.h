// The SOAP envelope's own records (header, fault, fault detail) in the generator's standard
// form. They are generated from this file apart from the service schema: the service bindings
// live in the C++ namespace GQXCSoap, while the gSOAP runtime looks for the envelope's
// serializers in the global namespace. Nothing is declared here on purpose: the system sends no
// SOAP header and adds no fault detail of its own.

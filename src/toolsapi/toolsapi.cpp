// The open tools interface: abstract classes shared by the IDE and its add-ins.
